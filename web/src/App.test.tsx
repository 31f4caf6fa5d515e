import { render, screen } from '@testing-library/react';
import App from './App';

describe('App', () => {
  it('mounts', () => {
    render(<App />);
    expect(screen.getByText('Korvi')).toBeInTheDocument();
  });
});
